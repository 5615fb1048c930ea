#pragma once

#include "records/print/PrintText.h"

#include <string>

// The printed record of one sales load: a heading, then per report row the cards it fed, in
// the print markup. Texts are code page 1250.
class SaleDocument {
public:
    // What the heading shows.
    struct Heading {
        std::string ProductName;    // UI 236
        std::string Title;          // UI 947
        std::string Connection;     // the current connection's name
        bool IrcNetwork = false;    // settings: registers addressed by network id
        int NetworkId = 0;          // the id the transfer used
        std::string DateTime;       // short date and long time of the load
        std::string CodeHeading;    // name of column 1 of register file 3
        std::string NameHeading;    // name of column 2 of register file 3
        std::string SalesHeading;   // UI 957
        std::string CardHeading;    // UI 953
        std::string CardNameHeading; // UI 904
        std::string StockHeading;   // UI 910
        std::string UnitHeading;    // UI 907
        // The language's texts; the file-3 headings and the connection are left to the caller.
        static Heading FromLanguage();
    };

    explicit SaleDocument(const Heading &heading);
    // One card fed by a report row; further matches of the same row are flagged "!!!".
    void AddMatch(bool firstOfRow, const std::string &code, const std::string &pluName,
                  const std::string &quantityText, int cardNumber, const std::string &cardName,
                  const std::string &stockQuantity, const std::string &unit);
    // A report row that fed no card.
    void AddUnmatched(const std::string &code, const std::string &pluName, const std::string &quantityText);
    // Closes the table and the document; the text is complete after it.
    PrintText Finish();

    static constexpr int HeadingLines = 18;

private:
    PrintText m_text;
};
