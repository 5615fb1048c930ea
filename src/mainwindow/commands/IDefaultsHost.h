#pragma once

#include <optional>
#include <string>
#include <vector>

class IClosureBracket;
class IOpenFileSet;
class IUserMessages;

// What the defaults commands need of the main window: the open set with its shown file, the
// closure bracket, the variant dialog and the message boxes. The main window implements it once;
// tests answer it without a window.
class IDefaultsHost {
public:
    virtual ~IDefaultsHost() = default;

    virtual IOpenFileSet &Files() = 0;
    virtual IClosureBracket &Closures() = 0;
    virtual IUserMessages &Messages() = 0;
    // The model-variant dialog over the captions (code page 1250) with row preselected: the
    // chosen row, or nullopt when the user cancelled.
    virtual std::optional<int> ChooseVariant(const std::vector<std::string> &captions, int preselected) = 0;
    // Ends an open cell edit before the texts of the table change under it.
    virtual void CloseCellEditor() = 0;
};
