#pragma once

#include <string>

// Three dots, four parts of 1 to 3 digits each (blanks around a part allowed).
bool IsValidIPAddress(const std::string &text);
// " 192.168.001.010" -> "192.168.1.10".
std::string NormalizeIPAddress(const std::string &text);
// Every byte FFh written twice, as the register's TCP ports 14000-14009 expect.
std::string DoubleFFBytes(const std::string &bytes);

// The program keeps its registry values per user, as on current Windows versions.
int WindowsVersionClass();
enum class RegistryRoot { CurrentUser, LocalMachine };
RegistryRoot SettingsRegistryRoot();
