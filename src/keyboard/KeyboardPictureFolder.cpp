#include "keyboard/KeyboardPictureFolder.h"

#include "platform/ProgramFolder.h"

namespace {
std::string &FolderSetting()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string KeyboardPictureFolder()
{
    const std::string &folder = FolderSetting();
    if (folder.empty())
        return platform::ProgramFolder::Path() + "Klavesy/";
    return folder;
}

void SetKeyboardPictureFolder(const std::string &folder)
{
    std::string value = folder;
    if (!value.empty() && value.back() != '/')
        value += '/';
    FolderSetting() = value;
}
