#pragma once

#include <string>

// Lines of the model description tables carry their values as fields separated by ';'
// (a ';' is appended before the line is cut, so the last field needs none).

// Field index (from 1) of the line; empty when the line has fewer fields.
std::string DescriptionField(const std::string &line, int index);
// A caption "LNG" followed by a number stands for the UI string of that number in the
// current language; any other caption is returned as written.
std::string ResolveLngCaption(const std::string &caption);
