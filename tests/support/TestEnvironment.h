#pragma once

#include <QTemporaryDir>
#include <string>

namespace testing_env {

// The temporary root of this test run: program folder and configuration folder below it.
const QTemporaryDir &RunDir();
std::string ProgramDir();  // with a trailing '/'
// Path of a file under tests/<subsystem>/data of the source tree.
std::string SourcePath(const std::string &relative);
std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &bytes);

} // namespace testing_env
