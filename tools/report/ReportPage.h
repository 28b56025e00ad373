#pragma once
// The run report: one self-contained HTML page (no script, font or picture from outside; the
// charts are inline SVG) with the timeline of levels and ads, revenue by format and network,
// the level funnel, the records per service and every rule violation.

#include <string>

#include "report/RunLog.h"

namespace report {

// `source` names the data folder in the page's heading.
std::string ReportPage(const RunLog& log, const std::string& source);

// Text made safe inside HTML and SVG: & < > " ' escaped, control bytes dropped.
std::string Escape(const std::string& text);

}  // namespace report
