#include "jobs/JobOperations.h"

#include "engine/automation/Operations.h"
#include "jobs/Trabalhos.h"

void RegisterJobOperations(engine::Operations& ops) {
    // The kind as "Eats", "Cedex", "IMototaxi" or "0".."2"; anything else is an error, so a typo in
    // a script does not pass for a job that was offered nothing.
    using Args = std::vector<engine::OpValue>;
    ops.Register("Trabalhos.getTrabalho", {engine::OpValue::Kind::Text}, [](engine::World&, const Args& a) {
        Trabalhos* t = Trabalhos::Instance;
        if (!t || t->destroyed()) return std::string("Trabalhos.getTrabalho: no live Trabalhos in the scene");
        const int kind = Trabalhos::KindOf(a[0].text());
        if (kind < 0)
            return "Trabalhos.getTrabalho: no kind of job \"" + a[0].text() +
                   "\" (Eats, Cedex, IMototaxi or 0, 1, 2)";
        t->getTrabalho(kind);
        return std::string();
    });
    ops.Register("Trabalhos.FixarDestino", {engine::OpValue::Kind::Text}, [](engine::World&, const Args& a) {
        Trabalhos* t = Trabalhos::Instance;
        if (!t || t->destroyed())
            return std::string("Trabalhos.FixarDestino: no live Trabalhos in the scene");
        if (!t->FixarDestino(a[0].text()))
            return "Trabalhos.FixarDestino: no delivery point a job can go to is named \"" + a[0].text() +
                   "\"";
        return std::string();
    });
    ops.Add<&Trabalhos::Coletar>("Trabalhos.Coletar");
    ops.Add<&Trabalhos::Finalizar>("Trabalhos.Finalizar");
    ops.Add<&Trabalhos::Morte>("Trabalhos.Morte");
}
