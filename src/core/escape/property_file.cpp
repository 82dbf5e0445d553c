#include "core/escape/property_file.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/storage/data_file.h"
#include "core/text/number_text.h"

namespace vorlith {

bool SaveWindowPropertyFile(const std::filesystem::path& file, const WindowProperty& property,
                            StorageUi& ui, const AppInformation& appInfo) {
    const std::string section(WindowPropertySection);
    return SaveDataFile(file, WindowPropertyFileId,
                        {
                            {section, "Left", FormatSingle(property.Left)},
                            {section, "Right", FormatSingle(property.Right)},
                            {section, "Top", FormatSingle(property.Top)},
                            {section, "Bottom", FormatSingle(property.Bottom)},
                        },
                        ui, appInfo);
}

std::optional<WindowEdges> ReadWindowPropertyBody(const ProfileDocument& plain) {
    WindowEdges edges;
    const std::pair<std::string_view, float*> keys[] = {
        {"Left", &edges.Left},
        {"Right", &edges.Right},
        {"Top", &edges.Top},
        {"Bottom", &edges.Bottom},
    };
    for (const auto& [key, edge] : keys) {
        const std::string text = plain.Read(WindowPropertySection, key, MissingValue);
        if (text == MissingValue) {
            return std::nullopt;
        }
        // The leading number is never NaN; beyond a single's range it rounds to an infinity.
        *edge = static_cast<float>(LeadingNumber(text));
        if (!std::isfinite(*edge)) {
            return std::nullopt;
        }
    }
    return edges;
}

std::optional<WindowEdges> LoadWindowPropertyFile(const std::filesystem::path& file, StorageUi& ui,
                                                  const AppInformation& appInfo) {
    return LoadDataFile(file, WindowPropertyFileId, ReadWindowPropertyBody, ui, appInfo);
}

} // namespace vorlith
