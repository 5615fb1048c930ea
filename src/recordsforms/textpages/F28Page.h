/*
 * Declares the page of file 28. Its Texts override hands TextPage this page's LanguageTexts table.
 */
#pragma once

#include "recordsforms/textpages/TextPage.h"

// The page of file 28 ("F28Panel").
class F28Page : public TextPage {
    Q_OBJECT
public:
    explicit F28Page(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

protected:
    const widgets::WindowTexts &Texts() const override { return LanguageTexts(); }
};
