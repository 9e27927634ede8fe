#include "documents/widgets/zub_documents_services.h"

#include "documents/widgets/zub_doku_server_registration.h"
#include "documents/zub_doku_copy.h"

void RegisterDocumentsServices()
{
    // the drawing views serve protected drawings through the document server
    RegisterDokuServerAccess();
    // the document pool copies documents with the files they refer to
    RegisterDocumentCopy();
}
