/*
 * Builds the sale document's print markup line by line. The constructor writes the page frame,
 * title, connection and date lines and the heading row of a nine-column table; each AddMatch or
 * AddUnmatched call appends one nine-cell row. Finish closes the brackets and moves the text out,
 * so it is the last call.
 */
#include "records/stock/SaleDocument.h"

#include "model/text/LangStrings.h"
#include "records/print/PrintHelpers.h"

SaleDocument::Heading SaleDocument::Heading::FromLanguage()
{
    Heading h;
    // DateTime, IrcNetwork and NetworkId also stay at their defaults here.
    h.ProductName = LoadLangString(236);
    h.Title = LoadLangString(947);
    h.SalesHeading = LoadLangString(957);
    h.CardHeading = LoadLangString(953);
    h.CardNameHeading = LoadLangString(904);
    h.StockHeading = LoadLangString(910);
    h.UnitHeading = LoadLangString(907);
    return h;
}

SaleDocument::SaleDocument(const Heading &h)
{
    // The constructor adds exactly HeadingLines (18) lines: six before the table, its column line,
    // "[H0", nine heading cells and the closing "]"; adding or removing a line here must change
    // that constant.
    m_text.Add("TSKS1");
    m_text.Add("[" + h.ProductName + " - " + h.Title + "][TB0W100[CCW100]PF-01[[" + PrintedByText() + " " +
               h.ProductName + "][#PP/#PT][#DT #TM]]");
    m_text.Add("[[~+04B~" + h.Title + "]]");
    if (h.IrcNetwork)
        m_text.Add("[[~+02BALC~" + h.Connection + " - IRC " + std::to_string(h.NetworkId) + "]]");
    else
        m_text.Add("[[~+02BALC~" + h.Connection + "]]");
    m_text.Add("[[~+02BALC~" + h.DateTime + "]]");
    m_text.Add("[[ ]]");
    m_text.Add("[[[TB0W100H[LCWMIN,RCWMIN,LCWMAX050,RCWMIN,CCWMIN,RCWMIN,LCWMAX050,RCWMIN,LCWMIN][CC,CC,CC,CC,CC,CC,"
               "CC,CC,CC]");
    m_text.Add("[H0");
    m_text.Add("[~E02~]");
    m_text.Add("[~E02~" + h.CodeHeading + "]");
    m_text.Add("[~E02~" + h.NameHeading + "]");
    m_text.Add("[~E02~" + h.SalesHeading + "]");
    m_text.Add("[~E02~     ]");
    m_text.Add("[~E02~" + h.CardHeading + "]");
    m_text.Add("[~E02~" + h.CardNameHeading + "]");
    m_text.Add("[~E02~" + h.StockHeading + "]");
    m_text.Add("[~E02~" + h.UnitHeading + "]");
    m_text.Add("]");
}

void SaleDocument::AddMatch(bool firstOfRow, const std::string &code, const std::string &pluName,
                            const std::string &quantityText, int cardNumber, const std::string &cardName,
                            const std::string &stockQuantity, const std::string &unit)
{
    m_text.Add("[");
    m_text.Add(firstOfRow ? "[]" : "[~B~!!!]");
    m_text.Add("[" + code + "]");
    m_text.Add("[" + pluName + "]");
    m_text.Add("[" + quantityText + "]");
    m_text.Add("[     ]");
    m_text.Add("[" + std::to_string(cardNumber) + "]");
    m_text.Add("[" + cardName + "]");
    m_text.Add("[" + stockQuantity + "]");
    m_text.Add("[" + unit + "]");
    m_text.Add("]");
}

void SaleDocument::AddUnmatched(const std::string &code, const std::string &pluName, const std::string &quantityText)
{
    m_text.Add("[");
    m_text.Add("[~B~!!!]");
    m_text.Add("[" + code + "]");
    m_text.Add("[" + pluName + "]");
    m_text.Add("[" + quantityText + "]");
    m_text.Add("[     ]");
    // Four empty cells stand in for the card number, name, stock and unit columns.
    for (int i = 0; i < 4; ++i)
        m_text.Add("[]");
    m_text.Add("]");
}

PrintText SaleDocument::Finish()
{
    // Closes the table's three brackets and the one left open in the page-frame line.
    m_text.Add("]]]");
    m_text.Add("]");
    return std::move(m_text);
}
