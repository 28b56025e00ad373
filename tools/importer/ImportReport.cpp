/*
 * Sums up a finished import as text: a table of the pages that were refused or altered, then the
 * totals. WriteAttentionTable walks the pages twice, first to count and to measure the column,
 * then to print, and NeedsAttention picks the rows in both passes so that the width fits them.
 */
#include "importer/ImportReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace importer {

namespace {

// The reason without the file name the error line starts with (the table names the page).
std::string Reason(const PageOutcome& page) {
  std::string_view error = page.error;
  // rfind from position 0 tests only the start of the text. "a.svg: no such file" becomes "no such
  // file"; an error without that prefix stays whole.
  if (error.rfind(page.file + ": ", 0) == 0) error.remove_prefix(page.file.size() + 2);
  return std::string(error);
}

std::string Plural(int n, std::string_view one, std::string_view many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

}  // namespace

bool NeedsAttention(const PageOutcome& page) {
  return !page.imported || page.thinRegions > 0 || page.shapesDropped > 0;
}

void WriteAttentionTable(const std::vector<PageOutcome>& pages, std::ostream& out) {
  // The length of the heading "page", the least the column can be.
  std::size_t width = 4;
  int imported = 0, refused = 0, thin = 0, dropped = 0;
  for (const PageOutcome& page : pages) {
    if (NeedsAttention(page)) width = std::max(width, page.file.size());
    imported += page.imported ? 1 : 0;
    refused += page.imported ? 0 : 1;
    thin += page.thinRegions;
    dropped += page.shapesDropped;
  }
  // An empty list of pages also ends here, reported as "0 pages".
  if (refused + thin + dropped == 0) {
    out << fmt::format("summary: every page imported as drawn ({})\n", Plural(imported, "page", "pages"));
    return;
  }
  // The nested braces take the column width from the argument after the text.
  out << fmt::format("summary: the pages that need attention\n{:<{}}  {:<9}  {}\n", "page", width, "result", "detail");
  for (const PageOutcome& page : pages) {
    if (!NeedsAttention(page)) continue;
    std::string detail;
    if (!page.imported) detail = Reason(page);
    if (page.thinRegions > 0)
      detail = page.thinRegions == 1
                   ? "1 region too thin to paint, drawn in its own colour"
                   : fmt::format("{} regions too thin to paint, drawn in their own colour", page.thinRegions);
    if (page.shapesDropped > 0) {
      if (!detail.empty()) detail += "; ";
      detail += Plural(page.shapesDropped, "shape", "shapes") + " enclosing no area left out";
    }
    out << fmt::format("{:<{}}  {:<9}  {}\n", page.file, width, page.imported ? "imported" : "refused", detail);
  }
  // The thin and dropped totals cover every page, refused ones included.
  out << fmt::format("summary: {} imported, {} refused, {}, {} left out\n", imported, refused,
                     Plural(thin, "thin region", "thin regions"), Plural(dropped, "shape", "shapes"));
}

}  // namespace importer
