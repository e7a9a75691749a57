#pragma once

#include <QString>

#include <vector>

namespace Asentra {

// The closing notice of a posting run: the entries it wrote, as ranges of consecutive numbers
// (another program posting at the same time takes the numbers in between, which are not this
// run's), or that it wrote none.
QString AvisoFinTraspaso(std::vector<int> asientos);

} // namespace Asentra
