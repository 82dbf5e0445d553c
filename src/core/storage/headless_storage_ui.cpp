/*
 * Stands in for a window by keeping each message text in call order and answering 1, whatever the
 * flags.
 */
#include "core/storage/headless_storage_ui.h"

#include <utility>

namespace vorlith {

HeadlessStorageUi::HeadlessStorageUi(std::filesystem::path temporaryDirectory)
    : temporaryDirectory_(std::move(temporaryDirectory)) {}

int HeadlessStorageUi::ShowMessage(const std::string& text, int /*flags*/) {
    messages_.push_back(text);
    return 1; // OK
}

} // namespace vorlith
