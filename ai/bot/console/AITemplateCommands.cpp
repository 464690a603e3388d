// The AITemplate console object: create and select named AI templates, set
// their values and attach plug-ins to them. World objects find a template by
// the name their object template carries.
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/world/AITemplateRegistries.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

AITemplateRegistry* templateRegistry() { return AITemplateRegistry::instance(); }
bool templateRegistryExists() { return templateRegistry() != nullptr; }
void* activeTemplateRecord() { return templateRegistry() ? templateRegistry()->getActiveObject() : nullptr; }
bool hasActiveTemplate() { return activeTemplateRecord() != nullptr; }
AITemplate& activeTemplate() { return *static_cast<AITemplate*>(activeTemplateRecord()); }

#define TEMPLATE_VALUE(name, type, typeName, member)                                                          \
  AIValueRow {                                                                                                \
    name, AIValueType::type, typeName, AIValueRow::Property,                                                  \
        +[](void* record) -> void* { return &static_cast<AITemplate*>(record)->member; }, hasActiveTemplate \
  }

const AIValueRow c_templateValues[] = {
    TEMPLATE_VALUE("degeneration", Float, "float", degeneration),
    TEMPLATE_VALUE("allowedTimeDiff", Float, "float", allowedTimeDiff),
    TEMPLATE_VALUE("basicTemp", Float, "float", basicTemp),
    TEMPLATE_VALUE("commonKnowledge", Bool, "bool", commonKnowledge),
    TEMPLATE_VALUE("secondary", Bool, "bool", secondary),
};

#undef TEMPLATE_VALUE

tes2::ConsoleObject s_templateObject("AITemplate", c_aiOperatorAccess, true);

AIConsoleFunction s_templateCreate(
    aiCommandList(), "create", CKMethod, "std::string", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(templateRegistry()->create(c.argText(0))); }, templateRegistryExists);
AIConsoleFunction s_templateActive(
    aiCommandList(), "active", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(templateRegistry()->getActiveName()); },
    [](ConsoleFunction& c) { templateRegistry()->setActive(c.argText(0)); }, templateRegistryExists);
// The information types as one bit set, read or replaced whole.
AIConsoleFunction s_templateTypes(
    aiCommandList(), "types", CKProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(int32_t(activeTemplate().getTypes())); },
    [](ConsoleFunction& c) { activeTemplate().setTypes(uint32_t(c.argInt(0))); }, hasActiveTemplate);

std::vector<std::unique_ptr<AIValueCommand>> s_templateValues =
    makeValueCommands(c_templateValues, activeTemplateRecord);

// An unknown type name reads as -1 and sets nothing.
AIConsoleFunction s_templateAddType(aiCommandList(), "addType", CKMethod, "void", {c_informationTypeName}, 1, 1,
                                    [](ConsoleFunction& c) { activeTemplate().addType(c.argInt(0)); },
                                    hasActiveTemplate);
AIConsoleFunction s_templateAddPlugIn(
    aiCommandList(), "addPlugIn", CKMethod, "std::string", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(templateRegistry()->addPlugIn(c.argText(0))); },
    templateRegistryExists);

}  // namespace

}  // namespace orka::ks::ai
