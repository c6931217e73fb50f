import { deepFreeze } from "../generate/helpers/deep-freeze.js";
export const roots = /* @__PURE__ */ deepFreeze([
    {
        cr: "čkr",
        stems: ["knife", "knife", "serrated knife", "chef’s knife"],
        CPT: [, , , "5"],
        OBJ: [],
        wikidata: [],
    },
    {
        cr: "żm",
        stems: [
            "bovine 🐃",
            "Asian water buffalo, \"carabao\"",
            "first line\nsecond line",
        ],
        CPT: [],
        OBJ: [],
        wikidata: [],
    },
    {
        cr: "lż",
        stems: [, "Żż and 𝕖", , " edges kept "],
        CPT: [],
        OBJ: [],
        wikidata: [],
    },
]);
