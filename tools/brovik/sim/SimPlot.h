#pragma once

#include <iosfwd>
#include <string>

struct SimSummary;

// Draws the score distribution and the game lengths of every mode of a summary onto `out`, as
// SVG or PNG by the extension of the file's name (".svg", ".png"). False with a reason when
// the picture cannot be made; whether its bytes reached the file is the stream's to tell.
[[nodiscard]] bool writeSimPlot(const SimSummary& summary, const std::string& name,
                                std::ostream& out, std::string& error);

// Whether the file name ends in an extension writeSimPlot knows.
bool isSimPlotName(const std::string& path);
