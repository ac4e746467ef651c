import type { Config } from "tailwindcss";

// Utility classes are generated from the markup; colours are mostly written as arbitrary values
// (bg-[#FFFBF5]), the shared ones also have names.
export default {
  content: ["./index.html", "./src/**/*.{ts,tsx}"],
  // Part of the sheet whether or not the markup uses them yet.
  safelist: ["shadow-cozy", "shadow-cozy-sm", "hover:shadow-cozy-sm"],
  theme: {
    screens: { sm: "640px", md: "768px", lg: "1024px", xl: "1280px" },
    extend: {
      fontFamily: {
        sans: ['"Nunito"', '"PingFang SC"', '"Microsoft YaHei"', "sans-serif"],
        mono: [
          "ui-monospace",
          "SFMono-Regular",
          "Menlo",
          "Monaco",
          "Consolas",
          '"Liberation Mono"',
          '"Courier New"',
          "monospace",
        ],
      },
      colors: {
        cream: "#FFFBF5",
        ink: "#25221F",
        sand: { light: "#F1EAE0", DEFAULT: "#E8E0D2", dark: "#CFC7BA" },
        mint: {
          DEFAULT: "#7BC8A8",
          ground: "#E7F5EF",
          wash: "#F3FBF8",
          border: "#BFDCCD",
          text: "#4F9D82",
          deep: "#17372C",
        },
        azure: "#5FB3D4",
      },
      boxShadow: {
        cozy: "0 10px 40px -10px #00000014, 0 4px 12px -2px #0000000a",
        "cozy-sm": "0 4px 6px -1px #0000000d, 0 2px 4px -1px #00000008",
      },
    },
  },
  plugins: [],
} satisfies Config;
