/*
 * Walks the JSON text once, gathering the known keys into slots, and turns the slots into a record
 * only when the walk is done. Permissions do not fit a slot, so each of their three possible keys
 * fills a list of its own on the way, and the choice between them falls at the end. A list with an
 * entry that is no object does not stop the walk; it is reported through `readable`.
 */
#include "models/RecordWalks.h"
#include "models/StaffModelRead.h"

// StaffModel::fromJson and PermissionModel::fromJson, walked over the text.
QUILLON_WALK_BEGIN

namespace {

bool readPermission(od::object object, PermissionModel &permission, Walk &w)
{
    static thread_local KeyTable<PermissionRead::Count> keys{PermissionRead::kKeys};
    Gathered<PermissionRead::Count> in(w);
    if (!gather(object, in, keys, w))
        return false;
    permission = PermissionRead::read(in);
    return true;
}

// The permissions of one account under one of their keys.
struct StaffPermissionList {
    QList<PermissionModel> permissions;
    bool readable = true;
};

} // namespace

bool permissionList(od::value v, Scalar::Kind &kind, QList<PermissionModel> &permissions, bool &readable, Walk &w,
                    size_t first)
{
    // Starts afresh, since a key that comes twice in one object hands in the same list again:
    // without this the rows of both would add up.
    permissions.clear();
    readable = true;
    size_t count = 0;
    return arrayOr(
        v, kind, w,
        [&](od::value element) {
            od::json_type type;
            if (element.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                readable = false;
                return skip(element, w);
            }
            od::object object;
            if (!w.roomBelow() || element.get_object().get(object))
                return w.stop();
            roomForRow(permissions, count, first);
            return readPermission(object, permissions.emplaceBack(), w);
        },
        &count);
}

bool readStaffAccount(od::object object, StaffModel &staff, bool &readable, Walk &w)
{
    static thread_local KeyTable<StaffRead::Count> keys{StaffRead::kKeys};
    Gathered<StaffRead::Count> in(w);
    std::array<StaffPermissionList, 3> lists;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        if (i < 0)
            return skip(v, w);
        Scalar &self = in.f[size_t(i)];
        if (i == StaffRead::StaffPermissions || i == StaffRead::StaffPermissionsCamel || i == StaffRead::Permissions) {
            // Works only while the three permission keys stand side by side in StaffRead::Key:
            // StaffPermissions gives index 0, StaffPermissionsCamel 1, Permissions 2.
            StaffPermissionList &list = lists[size_t(i - StaffRead::StaffPermissions)];
            self = Scalar();
            return permissionList(v, self.kind, list.permissions, list.readable, w, kInnerRowsFirst);
        }
        return scalar(v, self, w);
    });
    if (!walked)
        return false;
    // Sets the fields but not the permissions: where no list is chosen below, `staff` keeps those
    // it came in with, so it should come in fresh.
    StaffRead::read(in, staff);
    readable = true;
    const std::optional<StaffRead::Key> list = StaffRead::permissionsKey(in);
    if (list && in.kind(*list) == RecordRead::Kind::Array) {
        StaffPermissionList &chosen = lists[size_t(*list - StaffRead::StaffPermissions)];
        // Only the chosen list's flag counts: a bad entry under "permissions" does no harm when
        // "staff_permissions" is present and not null.
        readable = chosen.readable;
        staff.permissions = std::move(chosen.permissions);
    }
    return true;
}

QUILLON_WALK_END
