/*
 * Holds the table of content rules, which pairs the name and failure text of a rule with the
 * function that runs it, and prints a rule as its name.
 */
#include "content_rules.h"

#include <ostream>

namespace sky::test {

const std::vector<ContentRule>& ContentRules() {
  // Built on the first call and kept until the program ends, so callers may hold references to its
  // entries. The order here is the order of the reports, and a new rule needs its row here to be
  // run from the table.
  static const std::vector<ContentRule> rules = {
      {"value-types", "a configuration value of a type its reader does not take", CheckValueTypes},
      {"text-keys", "a language key that the content or the code uses and a language table lacks", CheckTextKeys},
      {"item-texts", "an item or recipe without its title and description keys", CheckItemTexts},
      {"achievements", "an achievement the report index names and the configuration lacks, or a mission without its need or texts", CheckAchievements},
      {"template-types", "a component type that a template names and nothing registers", CheckTemplateTypes},
      {"template-references", "a child that a template's field names and the template lacks", CheckTemplateReferences},
      {"template-paths", "a template that the content or the code names and that does not exist", CheckTemplatePaths},
      {"fixed-templates", "a fixed template of the scenes that is unset or builds the wrong bubble", CheckFixedTemplates},
      {"unit-templates", "a unit the content places without one bundle template of its kind", CheckUnitTemplates},
      {"unit-kinds", "a unit kind of subsystems 4 to 10 that nothing offers a new player", CheckUnitKinds},
      {"json-keys", "a JSON object that names one key twice (the game reads only the last)", CheckJsonKeys},
      {"sound-clips", "a clip that the code or a scene plays without a rendered sound of its own, or that an island scene does not register", CheckSoundClips},
      {"unplayed-clips", "a clip that a scene registers and nothing plays", CheckUnplayedClips},
      {"code-ids", "a quest or item id that the code compares against and the content lacks", CheckCodeIds},
  };
  return rules;
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ContentRule; otherwise a failing rule would be printed without its readable name.
void PrintTo(const ContentRule& rule, std::ostream* os) { *os << rule.name; }

}  // namespace sky::test
