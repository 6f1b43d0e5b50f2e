#include "models/DoctorModelRead.h"
#include "models/RecordWalks.h"

// DoctorModel::fromListingJson, walked over the text.
namespace JsonWalk {

bool readDoctorListing(od::object object, DoctorModel &doctor, bool &readable, Walk &w)
{
    static thread_local KeyTable<DoctorRead::Count> keys{DoctorRead::kKeys};
    Gathered<DoctorRead::Count> in(w);
    if (!in.gather(object, keys))
        return false;
    readable = DoctorRead::read(in, doctor, true);
    return true;
}

} // namespace JsonWalk
