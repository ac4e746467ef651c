// The three.js scene renderer for component tests, which need no WebGL.
import ReactThreeTestRenderer from "@react-three/test-renderer";

// React's act() settles this renderer's updates only when the environment says it supports it.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export { ReactThreeTestRenderer };
