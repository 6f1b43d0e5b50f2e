#pragma once
#include "FakeDocumentHandler.h"
#include "FakeFileDialogs.h"

// The file dialogs and the system's printing and opening, answered by a case's own fakes.
namespace DocumentFakes {

// Puts fresh fakes in their place, so each test starts from none of the last one's answers
// or records; a test sets what they answer after this.
inline void install(FakeFileDialogs &dialogs, FakeDocumentHandler &handler)
{
    dialogs = FakeFileDialogs();
    handler = FakeDocumentHandler();
    FileDialogs::setInstance(&dialogs);
    DocumentHandler::setInstance(&handler);
}

// Takes the fakes away again, before the case that owns them is gone.
inline void remove()
{
    FileDialogs::setInstance(nullptr);
    DocumentHandler::setInstance(nullptr);
}

} // namespace DocumentFakes
