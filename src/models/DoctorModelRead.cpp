/*
 * Reads one listed doctor from the answer text by the shared field rules.
 */
#include "models/DoctorModelRead.h"
#include "models/RecordWalks.h"

// DoctorModel::fromListingJson, walked over the text.
QUILLON_WALK_BEGIN

bool readDoctorListing(od::object object, DoctorModel &doctor, bool &readable, Walk &w)
{
    static thread_local KeyTable<DoctorRead::Count> keys{DoctorRead::kKeys};
    Gathered<DoctorRead::Count> in(w);
    if (!gather(object, in, keys, w))
        return false;
    // A doctor turned away clears readable but still returns true: the walk itself succeeded.
    readable = DoctorRead::read(in, doctor, true);
    return true;
}

QUILLON_WALK_END
