#pragma once

class IOpenFileSet;
class IUserMessages;

// What the language switch needs of the main window: the open set, its message boxes, the
// read-RAM mode (it shows one more control in some languages), the list of windows whose texts
// follow the language and the shell's own part of a new language (its caption, the tool bar
// and the modem state text, the tree of the set).
// The main window implements it once; tests answer it without a window.
class ILanguageHost {
public:
    virtual ~ILanguageHost() = default;

    virtual IOpenFileSet &Files() = 0;
    virtual IUserMessages &Messages() = 0;
    virtual bool ReadRamMode() const = 0;
    // Registers the windows of the program whose texts follow the language (once is enough).
    virtual void RegisterLanguageWindows() = 0;
    // The caption in the language just set: the main title and the open file's name.
    virtual void ShowCaption() = 0;
    // After every window took the language: the tool bar is laid out again and the modem state
    // shown in the new words.
    virtual void LanguageApplied() = 0;
    // After the open set's texts changed: the transfer captions, the panels and the tree.
    virtual void ShowSetTexts() = 0;
};
