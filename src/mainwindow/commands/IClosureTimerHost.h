#pragma once

class AutoClosureList;

// What the closure timers need of the main window: the list of scheduled closures with its
// queue, whether a data set is open, and the tool bar's "Automatické uzávěrky..." indicator.
// The main window implements it once; tests answer it without a window.
class IClosureTimerHost {
public:
    virtual ~IClosureTimerHost() = default;

    virtual AutoClosureList &AutoClosures() = 0;
    virtual bool SetOpen() const = 0;
    virtual bool IndicatorShown() const = 0;
    virtual void ShowIndicator(bool shown) = 0;
};
