// tracepaint-import: SVG colouring pages to character and mural templates, and `--check` for
// finished templates.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "importer/Importer.h"
#include "importer/TemplateCheck.h"

// Binds the command line to ImportOptions, then either validates finished templates or imports
// drawings. With --check the inputs go to CheckTemplateFiles and the import is skipped; otherwise
// ImportPaths does the work, and its summary feeds both the attention table and the exit code. The
// exit code is 0 when nothing failed and 1 otherwise.
int main(int argc, char** argv) {
  CLI::App app{"Imports SVG colouring pages as Trace & Paint templates (<name>.prefab and <name>.png)."};
  std::vector<std::string> inputs;
  std::string outDir = ".";
  importer::ImportOptions options;
  bool check = false;
  bool noPicture = false;
  app.add_option("inputs", inputs, "SVG files or folders of them (with --check: .prefab files or folders)")->required();
  app.add_option("-o,--out", outDir, "Folder the templates are written to")->capture_default_str();
  app.add_option("--size", options.worldSize, "Side of the square, in world units, the drawing is scaled to fit")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  // The option is kept so that --ready can exclude it: CLI11 then rejects a command line that has
  // both.
  CLI::Option* mural =
      app.add_flag("--mural", options.mural, "Import as murals: single-colour regions, no outlines traced");
  app.add_option("--picture-size", options.pictureSize, "Pixels on the longer side of the preview picture")
      ->capture_default_str()
      ->check(CLI::Range(16, 8192));
  app.add_flag("--no-picture", noPicture, "Do not render the preview pictures");
  app.add_option("-j,--jobs", options.jobs, "Pages imported at once (0: one per core)")
      ->capture_default_str()
      ->check(CLI::Range(0, 1024));
  app.add_flag("--check", check, "Validate template files without writing anything");
  // A ready folder is a catalogue of characters; murals join a folder through its murals.json.
  app.add_flag("--ready", options.readyFolder,
               "Make --out a folder the game plays: templates in Characters/, catalogue.json in import order, the "
               "shipped pens")
      ->excludes(mural);
  // Must be set before --pens is registered, because capture_default_str copies the value of that
  // moment into the help text.
  options.pensDir = TP_SHIPPED_CONTENT_DIR;
  app.add_option("--pens", options.pensDir, "With --ready: the folder whose pens.json and pen pictures are copied")
      ->capture_default_str();
  app.add_option("--paintable-width", options.paintableWidth,
                 "Regions narrower than this (world units) are drawn in their own colour; for measuring the limit")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet,
               "Print only the closing table of the pages that need attention (and the summary line)");
  // Returns from main on --help or a bad argument, so the bound variables hold the user's choices
  // only below this line.
  CLI11_PARSE(app, argc, argv);
  options.renderPicture = !noPicture;

  // The count is folded to 1 because POSIX keeps eight bits of an exit status: 256 failures would
  // otherwise read as 0.
  if (check) return importer::CheckTemplateFiles(inputs, std::cout) == 0 ? 0 : 1;
  // Quiet: the progress, warnings and errors are left out; the table says what needs attention.
  std::ostream nowhere(nullptr);
  const importer::ImportSummary summary =
      importer::ImportPaths(inputs, outDir, options, std::cout, quiet ? nowhere : std::cerr);
  // Goes to the real stderr, not the stream chosen above, so --quiet still prints it.
  importer::WriteAttentionTable(summary.pages, std::cerr);
  return summary.failed == 0 ? 0 : 1;
}
