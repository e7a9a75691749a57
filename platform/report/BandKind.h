#pragma once

namespace report {

// The bands of a report, in the order they appear on a page.
enum class BandKind {
    Title,          // once, at the top of the first page
    PageHeader,     // top of every page
    ColumnHeader,   // under the page header (and the title), every page
    GroupHeader,    // when a group's key changes
    Detail,         // once per data row
    GroupFooter,    // when a group ends, with the last row of the group
    Summary,        // once, after the last row
    PageFooter      // bottom of every page
};

} // namespace report
