#pragma once

// The choices of the records pages that the shell keeps for the whole run and writes when the
// window closes: the journal page's enciphered choice and print size, the stock pages' sort
// mode, report choice and column widths.
class IRecordsLayout {
public:
    virtual ~IRecordsLayout() = default;

    virtual bool ZurnalSifra() const = 0;
    virtual void SetZurnalSifra(bool on) = 0;
    // The journal print size as stored at start (the print writes it to the registry itself).
    virtual int ZurnalTiskPismo() const = 0;

    virtual int SkladTrideni() const = 0;
    virtual void SetSkladTrideni(int mode) = 0;
    virtual int SkladNacteni() const = 0;
    virtual void SetSkladNacteni(int report) = 0;
    // Width of a column of the stock grids (grid 0 the definition grid, 1 the stock list);
    // 0 when none is kept. A width of 0 or below is not kept.
    virtual int StockWidth(int grid, int column) const = 0;
    virtual void SetStockWidth(int grid, int column, int width) = 0;
};
