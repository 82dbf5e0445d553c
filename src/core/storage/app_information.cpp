#include "core/storage/app_information.h"

#include "core/text/pattern_format.h"

namespace vorlith {

AppInformation ProgramInformation() {
    AppInformation info;
    info.Title = "Vorlith";
    info.Version = 1.0f;
    info.Author = "Mira Talvenen";
    info.Notice = "Copyright (C) 2026.  ";
    info.Disclaimer = "This program is provided as is, without warranty of any kind. Its author "
                      "accepts no responsibility for damage of any kind caused by its use.";
    info.AppID = "3630VORLITH";
    return info;
}

std::string VersionText(const AppInformation& info) {
    return "Version " + FormatOneToThreeDecimals(info.Version);
}

std::string AuthorLine(const AppInformation& info) {
    return info.Notice + "By " + info.Author;
}

} // namespace vorlith
