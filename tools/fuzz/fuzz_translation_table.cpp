// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The translation table file: never crashes; an accepted table survives our own writer (written
// and read again, it is the same table).
#include "src/localization/localization_data.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const auto file = fuzz::writeFile("LocalizationData.json", fuzz::text(data, size));
    const int errorsBefore = engine::Console::errorCount();
    const auto table = skyway::LocalizationData::ReadFile(file);
    if (!table) {
        fuzz::check(engine::Console::errorCount() > errorsBefore);
        return 0;
    }
    const auto again = fuzz::scratch() / "again.json";
    if (!table->WriteFile(again)) return 0;  // texts that are not UTF-8 are refused by the writer
    const auto reread = skyway::LocalizationData::ReadFile(again);
    fuzz::check(reread.has_value() && reread->localizationItems.size() == table->localizationItems.size());
    for (size_t i = 0; i < table->localizationItems.size(); ++i)
        fuzz::check(reread->localizationItems[i].key == table->localizationItems[i].key &&
                    reread->localizationItems[i].values == table->localizationItems[i].values);
    return 0;
}
