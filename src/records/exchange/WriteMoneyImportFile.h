#pragma once

#include "records/exchange/MoneyImportWriter.h"

#include <QDateTime>

#include <functional>
#include <string>

class TMoneyPLUList;
class TMoneyPokladna;
class TSoubor;
struct TMoneyUzaverka;

// The date and time the moved goods-movement table is stamped with; empty means the system clock.
using ExchangeClock = std::function<QDateTime()>;

// The goods-movement step of a closure run: writes the PLU sales of pluReport (the register's
// daily or periodic PLU report, as the entry's Period chooses) as OZBOZI.DBF into the entry's
// import folder, from the template MoneyImp.bin in programFolder (a native path, '/' at the end
// or not). Only PLU found in sentPlu are written. True when the closure may go on; then the
// turnover of the written rows has been added to record.GrossPLU. Every failure goes to log and
// leaves record untouched; nothing is shown to the user.
// With pendingName the table waits under that name until PublishMoneyImportFile.
bool WriteMoneyImportFile(TMoneyUzaverka &record, const TSoubor &pluReport, const TMoneyPLUList &sentPlu,
                          const TMoneyPokladna &entry, const std::string &programFolder,
                          const ExchangeLog &log, const ExchangeClock &clock = {},
                          const std::string &pendingName = {});

// The template's path in programFolder: the existing file in any letter case, else the path it
// would have.
std::string MoneyImportTemplatePath(const std::string &programFolder);
