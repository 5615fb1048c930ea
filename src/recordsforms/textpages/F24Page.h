/*
 * Declares the page of file 24. Its Texts override hands TextPage this page's LanguageTexts table.
 */
#pragma once

#include "recordsforms/textpages/TextPage.h"

// The page of file 24 ("F24Panel").
class F24Page : public TextPage {
    Q_OBJECT
public:
    explicit F24Page(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

protected:
    const widgets::WindowTexts &Texts() const override { return LanguageTexts(); }
};
