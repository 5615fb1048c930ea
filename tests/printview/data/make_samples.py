import sys, os
# Writes each sample as the builders do: code page 1250, CR LF after every line.
samples = {}
P = "VIT-Manager"
F = "[TB0W100[CCW100]PF-01[[Vytisknuto programem %s][#PP/#PT][#DT #TM]]" % P

samples["table-print-pv"] = ["TSKS1", "PV", "[%s - Obsluha]%s" % (P, F), "[[~+04B~Obsluha]]", "[[ ]]",
  "[[[TB0W100[LCWMIN,RCWMIN,LCWMAX000]",
  "[", "[Jana Nováková]", "[12]", "[]]",
  "[", "[~E02~Skupina 2]", "[~E02~3]", "[]]",
  "]]]", "]"]

samples["table-print-ph"] = ["TSKS1", "PH", "[%s - PLU]%s" % (P, F), "[[~+04B~PLU]]", "[[ ]]",
  "[[[TB2W100H[RCW010,LCW040,RCW025,RCWMIN]", "[RC,LC,RC,RC]", "D[FTFBW050]",
  "[H0", "[~I~Číslo]", "[~I~Název]", "[~I~Cena]", "[~I~Skupina]", "]",
  "[", "D", "[1]", "[Rohlík]", "[2,50]", "[1]", "]",
  "[", "[2]", "[Chléb  kmínový]", "[34,90]", "[1]", "]",
  "]]]", "]"]

samples["label-sheet"] = ["TSKS1L", "03", "08", "10", "10", "05", "05", "[Štítky]", "[TB0W100",
  "[LCW033,LCW034,LCW033]", "[L", "[ $ ]"]
for i, (name, price) in enumerate([("Rohlík", "2,50"), ("Chléb", "34,90"), ("Máslo", "59,90"), ("Mléko", "21,90")]):
    samples["label-sheet"].append("[[TB0W100[LCWMAX000,RCWMIN][[~-04~][~-04~]][[%05d$%s][~B+01~%s Kč]]]]" % (i + 1, name, price))
    if i == 1:
        samples["label-sheet"].append("][L")
samples["label-sheet"] += ["[ $ ]", "]"]

J = "Elektronický žurnál"
head = ["TSKS1F[Courier New,9][%s]" % J, "[TB0W100[CCW100]PF-01[[%s][#PP/#PT][#DT #TM]]" % P,
        "[[~+04B~%s]]" % J, "[[]]", "[[[TB0W100[LCWMAX000]D[FTFBW050]"]
samples["journal-whole"] = head + ["[[~+04B~Povinný subjekt (DIČ, DKP):]]", "[[~+04B~CZ12345678 Obchod u nádraží]]",
  "]]]", "[[]]", "[[]]", "[[]]", "[[[TB0W100[LCW100]D[FTFBW050]",
  "[[PRODEJ               1.12.2026 08:15]]", "[[Rohlík          2 x 2,50      5,00]]", "[[CELKEM                       5,00]]",
  "[[]]", "]]]", "]"]
samples["journal-v1"] = head + ["[[[TB0W100[LCW100]D[FTFBW050]",
  "[[PRODEJ               1.12.2026 08:15]]", "[[CELKEM                       5,00]]", "[[]]", "]]]", "]"]

def copies(k, size, foot, title_style):
    cols = {1: "[LTW100]", 2: "[LTW050,LTW050]", 3: "[LTW033,LTW033,LTW034]"}[k]
    lines = ["TSKS1F[Courier New,%d][Kopie účtenek]" % size, "[TB0W100[CCW100]%s[[%s][#PP/#PT][#DT #TM]]" % (foot, P),
             "[[~%s~Kopie účtenek]]" % title_style, "[[]]", "[[[TB0W100[LCWMAX000]D[FTFBW050]", "]]]", "[[]]", "[[]]", "[[]]",
             "[[[TB1W100%s" % cols]
    c = 0
    for r in range(4):
        t = "PRODEJ č. %d" % (r + 1)
        if c == 0:
            lines.append("[PA[" + t); c = 1
        elif c == k:
            lines.append("]][PA[" + t); c = 1
        else:
            lines.append("][" + t); c += 1
        lines += ["$Rohlík   2 x 2,50   5,00", "$CELKEM             5,00"]
    if c == 0:
        lines.append("[["); c = 1
    lines.append({2: "][][]]", 1: "][]]", 0: "]]"}[k - c])
    return lines + ["]]]", "]"]
samples["receipt-copies-1"] = copies(1, 9, "PF-01", "+04B")
samples["receipt-copies-2"] = copies(2, 7, "PF+00", "+06B")
samples["receipt-copies-3"] = copies(3, 5, "PF+02", "+08B")

facts = ["[[[TB0W100[RCWMIN,LCWMAX000]D[W050FTFB]", "[[Pokladna:][~B+02~Pokladna 1]]", "[[Datum:][1.12.2026 23:59:00]]", "[[][]]", "]]]"]
samples["closure-hourly"] = ["TSKS1[Hodinová zpráva]", F, "[[~B+04~HODINOVÁ ZPRÁVA]]", "[[]]"] + facts + [
  "[[[TB0W100H[LCW025,RCW025,RCW025,LCW025][LC,RC,RC,CC]", "[H0[~E02~Hodina][~E02~Tržba][~E02~Počet][]]"] + [
  "[[%2d. (%02d:00 - %02d:59)][%d,00 Kč][%d][]]" % (h, h - 1, h - 1, h * 10, h) for h in range(1, 25)] + ["]]]", "]"]

samples["closure-financial-pn"] = ["TSKS1F[Courier New,7][Finanční zprávy]", "[TB0W100[CCW100]PF+00[[%s][#PP/#PT][#DT #TM]]" % P,
  "[[~+06B~Finanční zprávy]]", "[[]]",
  "[[~+04B~Finanční zpráva]]", "[[]]", "[[[TB0W100H[LCWMIN,RCWMAX000][LC,RC]D[W050]", "[H0[~IE02~Položka][]]", "[[Hotovost][]]", "]]]",
  "[PN[~+04B~Hodinová zpráva]]", "[[]]", "[[[TB0W100H[RCWMIN,RCWMAX000][RC,RC]D[W050]", "[H0[~IE02~Hodina][]]", "[[1][]]", "]]]",
  "[PN", "[~+06B~Elektronický žurnál]]", "[[]]", "[[[TB0W100[LCW100]D[W050]", "[[~+02B~CZ12345678]]", "[[]]", "[[PRODEJ]]", "]]]", "]"]

samples["operator-sales-pa"] = ["TSKS1[Prodej obsluhy]", F, "[[~B+04~PRODEJ OBSLUHY]]", "[[]]"] + facts + [
  "[PA[[TB0W100H[LCW025,RCW025,RCW025,RCW025][LC,RC,RC,RC]", "[[~E02B+01~Obsluha č.1][~E02~Částka][~E02~Počet][~E02~]]",
  "[[Prodej][100,00 Kč][3][]]", "[[~-04E02~][~-04E02~][~-04E02~][~-04E02~]]", "[[][][][]]", "]]]", "]"]

samples["file24-list"] = ["TSKS1F[Courier New,9]", "[%s - Texty][TB0W100[CCW100]" % P, "[[~+04B~Texty]]", "[[ ]]",
  "[[[TB2W100[RCWMIN,LCWMAX033,RCWMIND,LCWMAX033,RCWMIND,LCWMAX0034]",
  "[", "[1][~B~HLAVIČKA]", "[2][Děkujeme]", "[~X~3][Na shledanou]", "]",
  "[", "[4][]", "[][]", "[][]", "]", "]]]", "]"]

samples["card-payments-pf1"] = ["TSKS1[Platby kartou]", "[TB0W100[CCW100]PF-1[[Vytisknuto programem %s][#PP/#PT][#DT #TM]]" % P,
  "[[~+04B~Platby kartou]]"] + facts + ["[[]]",
  "[[[TB0W100H[LCWMIN,RCWMIN,RCWMIN,RCWMIN,RCWMAX000][LC,RC,RC,RC,RC]D[W050]",
  "[H0[~E02~Číslo karty][~E02~Přírůstek][~E02~Úbytek][~E02~Zůstatek][]]", "[[000123][100.00][][250.00][]]", "]]]", "]"]

def insurer(code, name):
    return ["[TB0W100[LCW100]PF+00[[%d - %s][#TP/#TT][01.11.2026 - 30.11.2026]]" % (code, name),
            "[[~+03B~%d - %s]]" % (code, name), "[[~E02~]]", "[[]]", "[[~B~RČ: 650101/1234]]",
            "[[   01.11.2026 Vyšetření              250,00 Kč]]",
            "[[~B~   PACIENT CELKEM                     250,00 Kč]]"]
samples["insurer-overview"] = ["TSKS1F[Courier New,7][Přehled pro pojišťovnu]", "[TB0W100[CCW100]", "[["] + insurer(111, "VZP") + [
  "[[]]", "[[~E02~]]", "[[~B~   POJIŠŤOVNA CELKEM                   250,00 Kč]]", "]]][PN["] + insurer(201, "VoZP") + [
  "[[]]", "[[~E02~]]", "[[~B~   POJIŠŤOVNA CELKEM                   250,00 Kč]]", "]]]"]

samples["journal-viewer"] = ["TSKS1F[Courier New,10]", "[%s][TB0W100[LCW100]D[FTFB]PF-01[[][#PP/#PT][]]" % J,
  "[[~+04B~%s]]" % J, "[[ze souboru: zurnal.txt]]", "[[ ]]", "[[PRODEJ  1.12.2026]]", "[[Rohlík    5,00]]", "]"]

samples["stock-sale"] = ["TSKS1", "[%s - Prodej z pokladny]%s" % (P, F), "[[~+04B~Prodej z pokladny]]",
  "[[~+02BALC~Prodejna 1]]", "[[~+02BALC~1.12.2026 12:00:00]]", "[[ ]]",
  "[[[TB0W100H[LCWMIN,RCWMIN,LCWMAX050,RCWMIN,CCWMIN,RCWMIN,LCWMAX050,RCWMIN,LCWMIN][CC,CC,CC,CC,CC,CC,CC,CC,CC]",
  "[H0", "[~E02~]", "[~E02~Kód]", "[~E02~Název]", "[~E02~Prodej PLU]", "[~E02~     ]", "[~E02~Číslo karty]",
  "[~E02~Název]", "[~E02~Prodej/odpis]", "[~E02~Mj]", "]",
  "[", "[]", "[12]", "[Rohlík]", "[4]", "[     ]", "[7]", "[Pečivo]", "[4.000]", "[ks]", "]",
  "[", "[~B~!!!]", "[99]", "[Neznámé]", "[1]", "[     ]", "[]", "[]", "[]", "[]", "]", "]]]", "]"]

samples["file28-list"] = ["TSKS1F[Courier New,9]", "[%s - Texty 28][TB0W100[CCW100]" % P, "[[~+04B~Texty 28]]", "[[ ]]",
  "[[[TB2W100[RCWMIN,LCWMAX000]", "[", "[~X~1][|Otevřeno|]", "]", "[", "[2][~B~Zavřeno]", "]", "]]]", "]"]

out = sys.argv[1]
for name, lines in samples.items():
    with open(os.path.join(out, name + ".txt"), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1250"))
