#include "keyboard/KeyCodeAssignment.h"

#include <algorithm>

std::int32_t KeyCodeAssignment::PositionFor(std::int32_t counter, std::int32_t specialKeyCount,
                                            const std::string &modelName, std::int32_t variant)
{
    std::int32_t pos = counter - 4 * specialKeyCount;
    // These registers leave the receipt-feed key's slot out of their numbering.
    if ((modelName == "ECR 22T/24T" || modelName == "KX-620/622") && pos > 25)
        pos -= 4;
    // And these keep four characters free from the 30th key on.
    if (((modelName == "ECR 707T/707TF" && variant == 18) ||
         (modelName == "ECR 702T/702TF" && variant == 22) ||
         (modelName == "ECR 708T/708TF" && variant == 20)) &&
        pos >= 118)
        pos += 4;
    return pos;
}

std::vector<DrawnKey> KeyCodeAssignment::Assign(TKlavesnice &keyboard, const TextReader &read,
                                                const std::string &modelName, std::int32_t variant, int level,
                                                const LogLine &log)
{
    if (keyboard.UpperLevelKeysPerRow == 0 || level < 0 || level > 2)
        level = 0;
    keyboard.Level = level;
    const int perRow = keyboard.KeysPerRow;
    const int columns = level == 0 ? perRow : std::min(keyboard.UpperLevelKeysPerRow, perRow);
    const int size = static_cast<int>(keyboard.Keys.size());
    std::int32_t counter = LevelStart[level];
    std::vector<DrawnKey> drawn;
    for (int row = 0; row < keyboard.Rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const int index = row * perRow + col;
            if (index >= size)
                break;
            TKlavesa &key = keyboard.Keys[static_cast<size_t>(index)];
            if (key.KeyType == TKlavesa::NoKey)
                continue;
            if (key.Special != 0) {
                key.Code.clear();
                key.Position = 0;
            } else {
                const std::int32_t pos = PositionFor(counter, keyboard.SpecialKeyCount, modelName, variant);
                key.Code = pos < 1 ? std::string("0000") : (read ? read(pos, 4) : std::string());
                key.Position = pos;
            }
            if (log)
                log(key.Code + " " + std::to_string(counter));
            const auto copyTo = [&](int cell) {
                if (cell >= 0 && cell < size) {
                    keyboard.Keys[static_cast<size_t>(cell)].Code = key.Code;
                    keyboard.Keys[static_cast<size_t>(cell)].Position = key.Position;
                }
            };
            if (key.KeyType == TKlavesa::DoubleWidth) {
                copyTo(index + 1);
            } else if (key.KeyType == TKlavesa::DoubleBoth) {
                copyTo(index - 1);
                copyTo(index - perRow);
                copyTo(index - perRow - 1);
            }
            drawn.push_back({index, counter});
            counter += 4;
        }
    }
    return drawn;
}

std::vector<DrawnKey> KeyCodeAssignment::Assign(TKlavesnice &keyboard, const std::string &text,
                                                const std::string &modelName, std::int32_t variant, int level,
                                                const LogLine &log)
{
    const auto read = [&text](int start, int length) -> std::string {
        if (length <= 0)
            return {};
        if (start < 1)
            return std::string(static_cast<size_t>(length), '0');
        if (static_cast<size_t>(start - 1) >= text.size())
            return {};
        return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
    };
    return Assign(keyboard, read, modelName, variant, level, log);
}
