/*
 * Builds the path from type and id, so "TEXT" and 128 read ":/resources/TEXT/128"; the explicit
 * length keeps zero bytes within the data.
 */
#include "ui/Resources.h"

#include "ui/UiPrivate.h"

#include <QFile>

std::string ResourceFork::GetResource(const std::string& type, int32_t id) const {
    QFile file(ToQ(":/resources/" + type + "/" + std::to_string(id)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

Ref<ResourceFork> ApplicationResourceFork() { return New<ResourceFork>(); }
