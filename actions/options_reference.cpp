// Writes docs/options.md from the table of options:
//   build/actions/options_reference > docs/options.md

#include "option_table.h"

#include <cstdio>

int main() {
    const std::string page = kvirla::optionsReference();
    return std::fwrite(page.data(), 1, page.size(), stdout) == page.size() ? 0 : 1;
}
