#pragma once
// What a folder import ends with: one line per page that needs the author's attention (refused,
// with the reason; regions too thin to paint; shapes left out), so the few that matter are not
// lost among the warnings above them.

#include <ostream>
#include <string>
#include <vector>

namespace importer {

// How one input page fared.
struct PageOutcome {
  std::string file;
  bool imported = false;
  std::string error;      // why it was refused (when not imported)
  int thinRegions = 0;    // regions too thin to paint, drawn in their own colour
  int shapesDropped = 0;  // filled shapes that enclose no area, left out
};

// True when the page was refused or changed from what its author drew.
bool NeedsAttention(const PageOutcome& page);

// The table of the pages that need attention, and a closing count line; "every page imported as
// drawn" when none does.
void WriteAttentionTable(const std::vector<PageOutcome>& pages, std::ostream& out);

}  // namespace importer
