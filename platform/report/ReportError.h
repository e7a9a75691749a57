#pragma once

#include <stdexcept>
#include <string>

namespace report {

// Misuse of the report API (unknown element or field, wrong element type) and failures to
// deliver a report (a PDF or printer that cannot be opened, an image file that cannot be read).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace report
