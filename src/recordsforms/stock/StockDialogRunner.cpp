/*
 * Sends every stock dialog through one shared runner slot: the installed runner when there is one,
 * else exec(); scoped installs nest and restore.
 */
#include "recordsforms/stock/StockDialogRunner.h"

#include <QDialog>

namespace {

std::function<int(QDialog &)> &Runner()
{
    static std::function<int(QDialog &)> runner;
    return runner;
}

} // namespace

int RunStockDialog(QDialog &dialog)
{
    if (Runner()) {
        // As exec() starts: no result yet.
        dialog.setResult(0);
        return Runner()(dialog);
    }
    return dialog.exec();
}

// Keeps the runner it replaces so the destructor can put it back, which makes nested scopes unwind
// in reverse order.
ScopedStockDialogRunner::ScopedStockDialogRunner(std::function<int(QDialog &)> runner)
    : m_previous(std::move(Runner()))
{
    Runner() = std::move(runner);
}

ScopedStockDialogRunner::~ScopedStockDialogRunner()
{
    Runner() = std::move(m_previous);
}
