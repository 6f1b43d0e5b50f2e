#pragma once
#include "models/PermissionModel.h"
#include "models/RecordRead.h"
#include "models/StaffModel.h"

// A staff account's fields and those of a permission, written once for StaffModel::fromJson
// and PermissionModel::fromJson over a decoded object and for the staff list's walk over the
// answer text (RecordRead.h says how). Every field is read leniently.

// One permission: granted to an account, or one of those the laboratory can grant.
namespace PermissionRead {

enum Key { Id, Name, Slug, Description, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"id", "name", "slug", "description"};

template <typename Source>
PermissionModel read(Source &in)
{
    using RecordRead::isMissing;
    PermissionModel p;
    p.id = RecordRead::Lenient::integer(in, Id, 0);
    p.name = RecordRead::Lenient::text(in, Name, QString());
    // The slug, or where there is none the name.
    p.slug = !isMissing(in.kind(Slug)) ? RecordRead::Lenient::optionalText(in, Slug)
                                       : RecordRead::Lenient::optionalText(in, Name);
    p.description = RecordRead::Lenient::optionalText(in, Description);
    return p;
}

} // namespace PermissionRead

namespace StaffRead {

enum Key {
    Id, Name, Email, Phone, Role, Status, PathologyId, StaffPermissions, StaffPermissionsCamel, Permissions, CreatedAt,
    Count
};

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "name", "email", "phone", "role", "status", "pathology_id", "staff_permissions", "staffPermissions",
    "permissions", "created_at"};

// The fields of a default StaffModel apart from the permissions, which the source reads as
// its own lists.
template <typename Source>
void read(Source &in, StaffModel &staff)
{
    staff.id = RecordRead::Lenient::integer(in, Id, 0);
    staff.name = RecordRead::Order::name(in, Name).value_or(QString());
    staff.email = RecordRead::Lenient::text(in, Email, QString());
    staff.phone = RecordRead::Lenient::optionalText(in, Phone);
    staff.role = RecordRead::Lenient::text(in, Role, QString());
    staff.status = RecordRead::Lenient::text(in, Status, QString());
    staff.pathologyId = RecordRead::Lenient::optionalInteger(in, PathologyId);
    staff.createdAt = RecordRead::Lenient::optionalText(in, CreatedAt);
}

// Where the permissions stand: the first of their keys that is present and not null, or
// none. Only a list there grants any; a value of another kind means none, not "look
// elsewhere".
template <typename Source>
std::optional<Key> permissionsKey(const Source &in)
{
    for (const Key k : {StaffPermissions, StaffPermissionsCamel, Permissions}) {
        if (!RecordRead::isMissing(in.kind(k)))
            return k;
    }
    return std::nullopt;
}

} // namespace StaffRead
