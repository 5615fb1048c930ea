#pragma once

#include <functional>

class QDialog;

// How the stock windows show their modal dialogs: exec() in the program; tests install a runner
// (ScopedStockDialogRunner) that fills the dialog and answers it, so no test waits for a human.
int RunStockDialog(QDialog &dialog);

class ScopedStockDialogRunner {
public:
    explicit ScopedStockDialogRunner(std::function<int(QDialog &)> runner);
    ~ScopedStockDialogRunner();
    ScopedStockDialogRunner(const ScopedStockDialogRunner &) = delete;
    ScopedStockDialogRunner &operator=(const ScopedStockDialogRunner &) = delete;

private:
    std::function<int(QDialog &)> m_previous;
};
