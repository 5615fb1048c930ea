/*
 * Gives every test one temporary run folder, paths below it and into the source tree, and
 * whole-file byte reads and writes.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <fstream>
#include <sstream>

namespace testing_env {

const QTemporaryDir &RunDir()
{
    // Built on the first call and shared by all later calls; the folder goes when the static is
    // destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

std::string ProgramDir() { return RunDir().path().toStdString() + "/program/"; }

std::string SourcePath(const std::string &relative) { return std::string(VITM_SOURCE_DIR) + "/" + relative; }

std::string ReadFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

} // namespace testing_env
