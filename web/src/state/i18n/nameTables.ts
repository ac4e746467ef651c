// English names and descriptions of catalogue entries, whose own texts are Chinese.

export interface EnglishName {
  name: string;
  description?: string;
}

export type NameTable = Readonly<Record<string, EnglishName>>;

export const figureNamesEn: NameTable = {
  kestu1: {
    name: "Lantern Keeper · Ink",
    description:
      "An ink-robed lantern keeper with a small lantern, quietly watching over every night on your desk.",
  },
  kestu2: {
    name: "Lantern Keeper · Moss",
    description:
      "A lantern keeper in a moss-green cape who holds the lantern high to light the way home for late travelers.",
  },
  kestu4: {
    name: "Lantern Keeper · Chestnut",
    description:
      "A chestnut-cloaked lantern keeper who carries spare wicks, so the flame never goes out.",
  },
  kestu5: {
    name: "Lantern Keeper · Pine",
    description:
      "A pine-green lantern keeper with a cluster of fireflies glowing gently inside the lantern.",
  },
  kestu6: {
    name: "Lantern Keeper · Amber",
    description:
      "An amber lantern keeper carrying a two-tier palace lantern, the most senior of all the keepers.",
  },
  kestu7: {
    name: "Lantern Keeper · Indigo",
    description:
      "An indigo lantern keeper on the night round, with fine cloud patterns painted on the lantern.",
  },
  "zibbo-01": {
    name: "Orange Star Astronaut",
    description:
      "The little squad leader in an orange suit, with stickers of every explored planet on the helmet.",
  },
  "zibbo-02": {
    name: "Lavender Astronaut",
    description:
      "A lavender astronaut hugging a star map, always eager to take everyone to the next nebula.",
  },
  "zibbo-03": {
    name: "Mint Astronaut",
    description:
      "A mint astronaut who looks after the spaceship's plants and keeps seeds in the backpack.",
  },
  "zibbo-04": {
    name: "Sky Blue Astronaut",
    description:
      "A sky-blue astronaut who loves waving hello and works as the squad's radio operator.",
  },
  "zibbo-05": {
    name: "Night Flight Astronaut",
    description:
      "A little astronaut in a dark grey suit on the night shift, never without a signal lamp.",
  },
  "zibbo-06": {
    name: "Sunflower Astronaut",
    description: "A sunflower-yellow astronaut with solar panels, bright wherever it goes.",
  },
  "vorrith-01": {
    name: "Vorrith · Deep Reef",
    description:
      "A little octopus monster from the cracks of the deep reef, hiding glowing shells under its tentacles.",
  },
  "vorrith-02": {
    name: "Vorrith · Tide",
    description:
      "A little octopus monster that drifts with the tide and always hears the news of the waves first.",
  },
  "vorrith-03": {
    name: "Vorrith · Kelp",
    description:
      "A little octopus monster draped in kelp, almost invisible among the seaweed when it keeps still.",
  },
  "vorrith-04": {
    name: "Vorrith · Shallow Bay",
    description:
      "A little octopus monster moon-bathing in the shallow bay, its tentacle tips glowing a faint blue.",
  },
  "vorrith-05": {
    name: "Vorrith · Night Tide",
    description:
      "A little octopus monster of the night tide whose round eyes can see the darkest seabed.",
  },
  "vorrith-06": {
    name: "Vorrith · Mist Rock",
    description:
      "A little octopus monster napping on a misty rock that blows a string of bubbles when it wakes.",
  },
  "vorrith-07": {
    name: "Vorrith · Abyss",
    description:
      "A little octopus monster from the abyss, the shyest of all the sea-dream monsters.",
  },
  "nimbrel-01": {
    name: "Nimbrel · Clear Blue",
    description:
      "A clear-blue Nimbrel traveler floating on the breeze, always surrounded by tiny sparks of starlight.",
  },
  "nimbrel-02": {
    name: "Nimbrel · Blossom",
    description:
      "A blossom-pink Nimbrel traveler who leaves a faint floral scent wherever it passes.",
  },
  "nimbrel-03": {
    name: "Nimbrel · Ice Lake",
    description: "An ice-lake Nimbrel traveler who loves circling above quiet lakes.",
  },
  "nimbrel-04": {
    name: "Nimbrel · Mint",
    description: "A mint Nimbrel traveler who always carries a glowing leaf.",
  },
  "nimbrel-05": {
    name: "Nimbrel · Lime",
    description: "A lime Nimbrel traveler who loves chasing the first ray of morning sun.",
  },
  "nimbrel-06": {
    name: "Nimbrel · Wisteria",
    description: "A wisteria Nimbrel traveler who softly hums star songs at night.",
  },
};

// The downloadable model bases with accessory cards; kestu3-base keeps its Chinese texts.
export const modelBaseNamesEn: NameTable = {
  "kestu-base-01": {
    name: "Moss Stone Lantern Stand",
    description: "A round stone stand covered in moss, made for a lantern keeper to stand on.",
  },
  "kestu-base-02": {
    name: "Golden Wheat Lantern Stand",
    description:
      "A round stand with golden wheat patterns that makes the lantern light look warmer.",
  },
  "kestu-base-03": {
    name: "Mist Blue Lantern Stand",
    description: "A low mist-blue stand that brings out the calm of the night round.",
  },
  "kestu-base-04": {
    name: "Pine Forest Lantern Stand",
    description: "A pine-green tree-stump stand with a touch of a mountain path.",
  },
  "kestu-base-05": {
    name: "Rock Grey Lantern Stand",
    description: "A square rock-grey stand, steady and understated, that suits any lantern keeper.",
  },
  "kestu-base-06": {
    name: "Sunset Pink Lantern Stand",
    description: "A sunset-pink round stand ringed with tiny lantern charms.",
  },
  "zibbo-base-01": {
    name: "Orange Planet Base",
    description: "A base shaped like a small orange planet, its surface dotted with craters.",
  },
  "zibbo-base-02": {
    name: "Lavender Planet Base",
    description: "A lavender planet base, the little astronauts' favorite landing spot.",
  },
  "zibbo-base-03": {
    name: "Mint Planet Base",
    description: "A mint planet base with a tiny space sprout growing on top.",
  },
  "zibbo-base-04": {
    name: "Sky Planet Base",
    description: "A sky-blue planet base circled by a thin ring of stars.",
  },
  "zibbo-base-05": {
    name: "Nebula Purple Base",
    description: "A nebula-purple round landing pad with a ring of signal lights around its edge.",
  },
  "zibbo-base-06": {
    name: "Moon Blue Base",
    description: "A moon-blue landing platform for little astronauts just back from a mission.",
  },
};

export const themeNamesEn: NameTable = {
  "mini-gallery": { name: "Mini Gallery", description: "A free six-figure KESTU showcase." },
  "zibbo-troupe": {
    name: "Zibbo Troupe",
    description: "A space showcase with six tiny astronaut figures.",
  },
  vorrith: { name: "Vorrith", description: "A dark sea-dream showcase of monster figures." },
  "nimbrel-circle": {
    name: "Nimbrel Folk",
    description: "Six floating little travelers with themed bases.",
  },
};

export const builtinBaseNamesEn: NameTable = {
  none: { name: "No Base", description: "Show only the figure model for free placement." },
  "mixed-rounds": {
    name: "Mixed Round Stands",
    description: "Automatically matches lightweight round stands for multi-figure showcases.",
  },
  "classic-round": {
    name: "Classic Round Stand",
    description: "A neutral display stand for one figure.",
  },
  "museum-plinth": { name: "Museum Plinth", description: "A gallery-style stand for 2-4 figures." },
  "acrylic-disk": {
    name: "Acrylic Disk",
    description: "A light transparent look for colorful figures.",
  },
  "wooden-stage": { name: "Wooden Stage", description: "A warm desktop stand for daily display." },
};
