#pragma once
// outpost --write-schemas [--content DIR]: puts the parts of the content's JSON Schemas that follow
// the game's rows (weapon entries and names, pool tags and templates, building types and their
// settings) into DIR/schema/, so that designers' editors know every kind this build has. The
// hand-written rest of each file stays as it is; a file that already follows the rows is left
// untouched. Exit 0, or 2 when a file cannot be read, parsed or written.
namespace outpost::app {
struct CommandLine;
int RunWriteSchemas(const CommandLine& line);
}  // namespace outpost::app
