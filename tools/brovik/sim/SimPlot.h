#pragma once

#include <string>

struct SimSummary;

// Draws the score distribution and the game lengths of every mode of a summary, as SVG or
// PNG by the file's extension (".svg", ".png"). False with a reason when it cannot be written.
[[nodiscard]] bool writeSimPlot(const SimSummary& summary, const std::string& path,
                                std::string& error);

// Whether the file name ends in an extension writeSimPlot knows.
bool isSimPlotName(const std::string& path);
