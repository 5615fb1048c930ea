#include "mainwindow/table/CaretText.h"

std::vector<CaretRun> SplitCaretRuns(const std::string &text)
{
    std::vector<CaretRun> runs;
    int pitch = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool isDouble = false;
        if (text[i] == '^') {
            if (++i == text.size())
                break;
            isDouble = true;
        }
        if (runs.empty() || runs.back().Double != isDouble)
            runs.push_back(CaretRun{{}, isDouble, pitch});
        runs.back().Text.push_back(text[i]);
        pitch += isDouble ? 2 : 1;
    }
    return runs;
}

int CaretTextPitches(const std::string &text)
{
    int pitches = 0;
    for (const CaretRun &run : SplitCaretRuns(text))
        pitches += static_cast<int>(run.Text.size()) * (run.Double ? 2 : 1);
    return pitches;
}
