#pragma once

namespace report {

class ReportBand;
class ReportRow;

// What a band's before-print and after-print hooks see. A before-print hook may change the
// band's elements (texts, fonts, visibility) or set print to false to leave the band out.
struct BandPrint {
    ReportBand& band;
    const ReportRow& row;   // the row the band prints for; empty before any data
    int page;               // the page being filled, 1-based
    bool print = true;
};

} // namespace report
