#include "core/storage/app_information.h"

#include "core/text/pattern_format.h"

namespace vorlith {

std::string VersionText(const AppInformation& info) {
    return "Version " + FormatPattern00(info.Version);
}

std::string AuthorLine(const AppInformation& info) {
    return info.Notice + "By " + info.Author;
}

} // namespace vorlith
