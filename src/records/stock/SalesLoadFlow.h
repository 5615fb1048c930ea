#pragma once

#include "records/print/PrintText.h"

#include <string>

class IClosureBracket;
class TSoubor;
class TSoubory;

// What the sales load needs of the program around it: the transfer of the report file, the
// error box and the print hand-off. The program answers with its transfer window and message
// boxes; the command-line tool and the tests answer without any. Texts are code page 1250.
class ISalesLoadPorts {
public:
    struct Transfer {
        bool Started = false; // false: refused before it began (no connection); the port told why
        int ErrorCount = 0;
        int NetworkId = 0;    // the network id the transfer used
        std::string ErrorText;
    };
    virtual ~ISalesLoadPorts() = default;
    // Reads report (74 or 75) of the open set from the register, filling its rows.
    virtual Transfer ReadReport(TSoubory &set, TSoubor &report) = 0;
    virtual std::string ConnectionName() = 0;
    virtual bool IrcNetwork() = 0;
    virtual void ShowError(const std::string &text) = 0;
    virtual void PrintDocument(const PrintText &document) = 0;
};

// The sales load after the user confirmed its options: inside the automatic-closure bracket,
// with the communication flag held for the transfer, reads the report, works out the sales of
// every card and only then stores them and prints the sale document. A failed read or a report
// that cannot be read changes no card.
class SalesLoadFlow {
public:
    enum class Result { NoSet, NotRead, BadReport, Loaded };

    SalesLoadFlow(IClosureBracket &closures, ISalesLoadPorts &ports) : m_closures(closures), m_ports(ports) {}
    Result Run(TSoubory *set, bool replace, bool periodic);

private:
    IClosureBracket &m_closures;
    ISalesLoadPorts &m_ports;
};
