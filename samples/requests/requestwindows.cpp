#include "samples/requests/requestwindows.h"

#include "core/app/windowregistry.h"
#include "samples/requests/tfrmfuartakip.h"
#include "samples/requests/tqrdkifuar.h"
#include "samples/requests/tqrdkinumuneistekanalizi.h"
#include "samples/requests/tqrdkinumuneistekdetay.h"
#include "samples/requests/tqrdkinumuneistekdetaytumu.h"
#include "samples/requests/tqrfuar.h"
#include "samples/requests/tqrnumuneistekanalizi.h"
#include "samples/requests/tqrnumuneistekdetay.h"
#include "samples/requests/tqrnumuneistekdetaytumu.h"

namespace {
template <typename Window>
void add(WindowRegistry& registry, const char* name)
{
    registry.add(QString::fromLatin1(name), [](QWidget* parent) { return new Window(parent); });
}
}  // namespace

void registerRequestWindows(WindowRegistry& registry)
{
    add<TfrmFuarTakip>(registry, "TfrmFuarTakip");
    add<TqrFuar>(registry, "TqrFuar");
    add<TqrDKIFuar>(registry, "TqrDKIFuar");
    add<TqrNumuneIstekDetay>(registry, "TqrNumuneIstekDetay");
    add<TqrDKINumuneIstekDetay>(registry, "TqrDKINumuneIstekDetay");
    add<TqrNumuneIstekDetayTumu>(registry, "TqrNumuneIstekDetayTumu");
    add<TqrDKINumuneIstekDetayTumu>(registry, "TqrDKINumuneIstekDetayTumu");
    add<TqrNumuneIstekAnalizi>(registry, "TqrNumuneIstekAnalizi");
    add<TqrDKINumuneIstekAnalizi>(registry, "TqrDKINumuneIstekAnalizi");
}
