import { deepFreeze } from "../generate/helpers/deep-freeze.js";
export const affixes = /* @__PURE__ */ deepFreeze([
    {
        cs: "t",
        abbreviation: "DCD",
        degrees: [, "this X", "that X, near you"],
        description: "Deictic Demonstratives",
    },
    {
        cs: "żk",
        abbreviation: "VAL",
        degrees: [, "monoactive", , , , "complementary", , , , "participatory 🐻"],
    },
    {
        cs: "-cj",
        abbreviation: "AUR",
        degrees: [, , , , , , , , , "X’s \"sound\""],
        description: "Aural\nQuality",
    },
]);
