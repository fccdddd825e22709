#include "platform/registry/registrystatement.h"

namespace registry {

Statement::~Statement()
{
    if (!s_) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

Statement& Statement::bind(int index, std::int64_t number)
{
    if (s_) sqlite3_bind_int64(s_, index, number);
    return *this;
}

Statement& Statement::bind(int index, std::u16string_view text)
{
    // An empty text binds as an empty text, never as NULL.
    const char16_t* chars = text.data() ? text.data() : u"";
    if (s_) sqlite3_bind_text16(s_, index, chars, static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, const void* bytes, std::size_t count)
{
    // A zero-length blob still binds as a blob, never as NULL.
    if (s_) sqlite3_bind_blob64(s_, index, count ? bytes : "", count, SQLITE_TRANSIENT);
    return *this;
}

int Statement::step()
{
    return s_ ? sqlite3_step(s_) : SQLITE_MISUSE;
}

std::u16string Statement::text(int column) const
{
    auto* p = static_cast<const char16_t*>(sqlite3_column_text16(s_, column));
    int n = sqlite3_column_bytes16(s_, column);
    return p ? std::u16string(p, static_cast<std::size_t>(n) / 2) : std::u16string();
}

} // namespace registry
